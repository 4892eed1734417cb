#pragma once
// Composition on the reader's screen: the header form, the attribute line
// and the internal editor all work in the reader's header view. The form
// edits the header in place (the pre-edit and save menus and the editor's
// header command reach it through menu_hooks.edit_header), the attribute
// line and its toggles draw in the view's window, the editor's insert
// indicator sits on the view's closing rule, and the view shows the
// message being written above the editor.

// Installs those hooks; start-up calls it after the internal editor is
// installed (the editor's run is wrapped to paint the header first).
void InstallComposeWiring();
