// Named identifiers of the tool's resources and controls, shared by the code and the resource
// scripts. Plain definitions only: the resource compiler reads this file too.
//
// Control identifiers keep clear of 1 and 2 (the dialog framework ends a dialog on IDOK and
// IDCANCEL, which would destroy a page), of the menu command ranges of the pages (basic page
// 1000-2000, 3001-3010, 4001-4020; advanced page 1001-1034) and of the numbers fixed elsewhere
// (202-204, 300, 400-402, 500-507, 4010, 4096, 4097): each window's controls have a block of
// their own from 5000 on.
#pragma once

// Dialog templates (resources/dialogs.rc).
#define IDD_MAIN 102      // the main window
#define IDD_PAGE 131      // the pages: empty children of the main window
#define IDD_SHORTCUT 132  // the shortcut dialog and the delete-macro confirmation
#define IDD_WARN 134      // warnings and confirmations

// Icons and bitmaps (drawn by the skin generator, named in art.rc).
#define IDI_APP 128          // the application
#define IDI_SUBMENU 145      // the submenu mark of owner-drawn menus
#define IDB_LIST_CLOCK 135   // macro list: a delay
#define IDB_LIST_UP 137      // macro list: a key or button released
#define IDB_LIST_DOWN 138    // macro list: a key or button pressed
#define IDB_LIST_MOUSE 146   // macro list: a mouse button

// Controls of the main window.
#define IDC_MAIN_BASIC_TAB 5001
#define IDC_MAIN_ADVANCED_TAB 5002
#define IDC_MAIN_OK 5003
#define IDC_MAIN_APPLY 5004
#define IDC_MAIN_CANCEL 5005
#define IDC_MAIN_MINIMIZE 5006
#define IDC_MAIN_CLOSE 5007
#define IDC_MAIN_WEB 5008
#define IDC_MAIN_IMPORT 5009
#define IDC_MAIN_REMOVE 5010
#define IDC_MAIN_PROFILE_1 5011  // profile buttons 1 to 5: 5011 to 5015
#define IDC_MAIN_PROFILE_5 5015

// Control blocks of the other windows.
#define IDC_BASIC_FIRST 5100     // basic page 5100-5299
#define IDC_DPI_FIRST 5300       // DPI stage rows 5300-5399
#define IDC_ADVANCED_FIRST 5400  // advanced page 5400-5599
#define IDC_DIALOG_FIRST 5600    // shortcut, macro selection and confirmation dialogs 5600-5799

// Controls of the confirmation dialogs.
#define IDC_WARN_OK 5600
#define IDC_WARN_CANCEL 5601
#define IDC_WARN_CLOSE 5602

// Controls of the shortcut dialog.
#define IDC_SHORTCUT_KEY 4010  // the key field
#define IDC_SHORTCUT_OK 5610
#define IDC_SHORTCUT_CANCEL 5611
#define IDC_SHORTCUT_CLOSE 5612
#define IDC_SHORTCUT_CTRL 5613  // modifier toggles Ctrl, Shift, Alt, Win: 5613 to 5616

// Controls of the macro selection dialog.
#define IDC_SELECT_MACRO_LIST 4096
#define IDC_SELECT_MACRO_OK 5620
#define IDC_SELECT_MACRO_CANCEL 5621
#define IDC_SELECT_MACRO_CLOSE 5622
#define IDC_SELECT_MACRO_MODE_0 5623  // play modes 0, 1, 2: 5623 to 5625
// Controls of the basic page.
#define IDC_BASIC_LABEL_1 5100         // the 20 button labels: 5100 to 5119
#define IDC_BASIC_RESET 5120
#define IDC_BASIC_SELECTOR_1 5121      // the 4 selector buttons: 5121 to 5124
#define IDC_BASIC_LIGHT_EFFECT 5125
#define IDC_BASIC_LIGHT_OPTION 5126
#define IDC_BASIC_STAGE_COLOUR_1 5127  // the 8 stage colours: 5127 to 5134
#define IDC_BASIC_LIGHT_COLOUR 5135
#define IDC_BASIC_HIGHLIGHT 5136       // every highlight picture over the mouse
// The DPI stage rows keep the numbers their notifications carry: stage s is 500 + s.
#define IDC_BASIC_STAGE_1 500

// Controls of the advanced page. Its pointer spins keep 400 to 402 and its repeat-count edit 4010,
// the numbers the pointer editor and the keyboard hook know them by.
#define IDC_ADVANCED_PRECISION 5400
#define IDC_ADVANCED_BY_PAGE 5401
#define IDC_ADVANCED_RESTORE 5402
#define IDC_ADVANCED_NEW 5403
#define IDC_ADVANCED_DELETE 5404
#define IDC_ADVANCED_IMPORT 5405
#define IDC_ADVANCED_EXPORT 5406
#define IDC_ADVANCED_SPARE 5407
#define IDC_ADVANCED_RECORD 5408
#define IDC_ADVANCED_STOP 5409
#define IDC_ADVANCED_RECORD_DELAYS 5410
#define IDC_ADVANCED_LINK 5411

// Texts of the language library.
#define IDS_BASIC_TAB 100
#define IDS_ADVANCED_TAB 101
#define IDS_PROFILE_1 102  // profiles 1 to 5: 102 to 106
#define IDS_OK 107
#define IDS_CANCEL 108
#define IDS_APPLY 109
#define IDS_IMPORT_PROFILE 216
#define IDS_REMOVE_PROFILE 217
#define IDS_WARN_TITLE 251
#define IDS_WARN_NO_LEFT_CLICK 252
#define IDS_WARN_RESTORE_DEFAULTS 254
#define IDS_WARN_DELETE_MACRO 256
#define IDS_WARN_SELECT_MACRO 258
#define IDS_SHORTCUT_TITLE 262
#define IDS_SHORTCUT_MODIFIERS 263
#define IDS_SHORTCUT_CTRL 264  // modifier captions Ctrl, Shift, Alt, Win: 264 to 267
#define IDS_SELECT_MACRO_TITLE 300
#define IDS_SELECT_MACRO_PROMPT 301
#define IDS_SELECT_MACRO_MODE_0 302  // labels of play modes 0, 1, 2: 302 to 304
#define IDS_MONITOR_NOT_RESPONDING 259
#define IDS_SAVE_FAILED 260
#define IDS_REMOVE_PROFILE_FAILED 261
