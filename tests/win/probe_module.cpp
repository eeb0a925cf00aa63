// A library with nothing in it, for tests that need a module file of their own.
extern "C" __declspec(dllexport) int ProbeModule()
{
    return 1;
}
