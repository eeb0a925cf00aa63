/*
 * Installs a hook on the modal run of CFileDialog in its constructor and removes it in its
 * destructor. Each dialog shown calls Answer, which records the dialog's setup in shown_ and
 * replies with the oldest Reply queued by Choose or Cancel. Answers must therefore be queued in
 * the order the dialogs will appear and before the code under test shows them. Unused answers fail
 * the test when the script is destroyed.
 */
#pragma once

// Answers the file dialogs of a test in place of a person, in order, and
// records how each one was set up.
#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/FileDialog.h"

namespace wintest {

struct ChooserSetup
{
    bool open = true;
    DWORD flags = 0;  // without the ones the platform adds for every dialog
    std::wstring filter;  // in the "description|pattern||" notation
    std::wstring defaultExtension;
    std::wstring fileName;
    std::wstring initialDir;
    bool hasTitle = false;
    std::wstring title;
    HWND owner = nullptr;
};

class ChooserScript
{
public:
    ChooserScript()
    {
        // The lambda holds this, which is why copying is deleted: a copy would leave the hook
        // pointing at the original object.
        CFileDialog::SetModalHook([this](CFileDialog& dialog) { return Answer(dialog); });
    }
    ~ChooserScript()
    {
        CFileDialog::SetModalHook(nullptr);
        // Answers still left in the queue here mean the code showed fewer dialogs than the test
        // expected.
        EXPECT_TRUE(answers_.empty()) << answers_.size() << " chooser answer(s) not used";
    }
    ChooserScript(const ChooserScript&) = delete;
    ChooserScript& operator=(const ChooserScript&) = delete;

    void Choose(std::wstring path) { answers_.push_back({IDOK, std::move(path)}); }
    void Cancel() { answers_.push_back({IDCANCEL, L""}); }

    const std::vector<ChooserSetup>& Shown() const { return shown_; }

private:
    struct Reply
    {
        INT_PTR result;
        std::wstring path;
    };

    static std::wstring Text(const wchar_t* text) { return text ? text : L""; }

    // Turns the dialog's list of null-terminated strings, which ends with an empty string, back
    // into pipe notation; for example "Nif Files (*.nif)", "*.nif" and the end marker become "Nif
    // Files (*.nif)|*.nif||". A null list gives an empty string.
    static std::wstring Filter(const wchar_t* list)
    {
        std::wstring filter;
        if (!list)
            return filter;
        for (const wchar_t* item = list; *item; item += wcslen(item) + 1)
            filter += std::wstring(item) + L"|";
        return filter + L"|";
    }

    INT_PTR Answer(CFileDialog& dialog)
    {
        const OPENFILENAMEW& ofn = dialog.m_ofn;
        ChooserSetup setup;
        setup.open = dialog.IsOpenDialog();
        // The explorer and sizing flags are removed so that tests compare only the flags the
        // caller chose.
        setup.flags = ofn.Flags & ~static_cast<DWORD>(OFN_EXPLORER | OFN_ENABLESIZING);
        setup.filter = Filter(ofn.lpstrFilter);
        setup.defaultExtension = Text(ofn.lpstrDefExt);
        setup.fileName = Text(ofn.lpstrFile);
        setup.initialDir = Text(ofn.lpstrInitialDir);
        // This keeps a null title apart from an empty one, which Text alone would not.
        setup.hasTitle = ofn.lpstrTitle != nullptr;
        setup.title = Text(ofn.lpstrTitle);
        setup.owner = ofn.hwndOwner;
        shown_.push_back(setup);

        // A dialog with no answer queued records a failure and cancels, so the test never waits
        // for a person.
        if (answers_.empty()) {
            ADD_FAILURE() << "a chooser nobody answers: " << (setup.hasTitle ? "titled" : "untitled");
            return IDCANCEL;
        }
        const Reply reply = answers_.front();
        answers_.pop_front();
        // Only a confirmed answer sets the path; a cancel leaves the dialog's file name as the
        // caller set it.
        if (reply.result == IDOK)
            dialog.SetPathName(reply.path.c_str());
        return reply.result;
    }

    std::deque<Reply> answers_;
    std::vector<ChooserSetup> shown_;
};

}  // namespace wintest
