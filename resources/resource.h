// Named identifiers of the tool's resources, shared by the code and the resource script.
// Plain definitions only: the resource compiler reads this file too.
#pragma once

// Dialog templates.
#define IDD_MAIN 102      // the main window
#define IDD_PAGE 131      // the pages: empty children of the main window
#define IDD_SHORTCUT 132  // the shortcut dialog and the delete-macro confirmation
#define IDD_WARN 134      // warnings and confirmations

// Icons.
#define IDI_APP 128      // the application
#define IDI_SUBMENU 145  // the submenu mark of owner-drawn menus
