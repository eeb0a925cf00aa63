#pragma once

#include <windows.h>

#include <map>
#include <memory>

class CWnd;

// A menu handle; a menu loaded by the object is destroyed with it.
class CMenu
{
public:
    CMenu() = default;
    ~CMenu() { DestroyMenu(); }
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;

    // Loads a menu of the executable's resources.
    BOOL LoadMenu(UINT id);
    // The pop-up at the position, owned by the menu it belongs to; null when there is none.
    CMenu* GetSubMenu(int position);
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr) const;
    BOOL DestroyMenu();

private:
    bool m_owned = false;
    std::map<HMENU, std::unique_ptr<CMenu>> m_subMenus;
};
