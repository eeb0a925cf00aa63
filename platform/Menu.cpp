/*
 * Wraps a menu handle and destroys only menus that LoadMenu loaded. GetSubMenu gives out wrappers
 * that do not own their handles, kept per handle in m_subMenus, so asking again returns the same
 * pointer until DestroyMenu or a new load clears them.
 */
#include "platform/Menu.h"

#include "platform/Wnd.h"

BOOL CMenu::LoadMenu(UINT id)
{
    DestroyMenu();
    m_hMenu = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
    // Sub-menu wrappers never set m_owned, so they never destroy a handle that belongs to their
    // parent menu.
    m_owned = m_hMenu != nullptr;
    return m_owned;
}

CMenu* CMenu::GetSubMenu(int position)
{
    HMENU sub = ::GetSubMenu(m_hMenu, position);
    if (!sub)
        return nullptr;
    auto& wrapper = m_subMenus[sub];
    if (!wrapper) {
        wrapper = std::make_unique<CMenu>();
        wrapper->m_hMenu = sub;
    }
    return wrapper.get();
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) const
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}

BOOL CMenu::DestroyMenu()
{
    m_subMenus.clear();
    BOOL destroyed = FALSE;
    if (m_hMenu && m_owned)
        destroyed = ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    m_owned = false;
    return destroyed;
}
