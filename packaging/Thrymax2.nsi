; Per-user installer of the BRASK GAMING Thrymax 2 configuration tool.
;
; Built by the `package_windows` target: makensis -DPROGRAM_DIR=<staged program folder>
;   -DFILE_LIST=<files.nsh listing it> -DOUTFILE=<setup.exe> Thrymax2.nsi
;
; Installs for the current user only, into a folder the user can write (the tool keeps its
; settings in "Config" beside the executable): by default
; %LOCALAPPDATA%\Programs\BRASK GAMING Thrymax 2. A Start-menu folder holds the tool and the
; uninstaller. The resident monitor (Thrymax2Monitor.exe) is ended before the files are replaced,
; started when Setup finishes and at every sign-in of the user (the per-user Run key); the
; uninstaller ends it, puts the user's own pointer settings back and removes the Run entry.
;
; Command line:
;   setup.exe /S /D=C:\folder        silent install into C:\folder (/D comes last, no quotes)
;   uninstall.exe                    asks whether to keep the settings ("Config" folder)
;   uninstall.exe /S                 silent: keeps the settings
;   uninstall.exe /S /REMOVESETTINGS silent, and removes the settings too

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "FileFunc.nsh"
!include "${FILE_LIST}"

!define PRODUCT "BRASK GAMING Thrymax 2"
!define COMPANY "BRASK GAMING"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\BRASK GAMING Thrymax 2"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "BRASK GAMING Thrymax 2 Monitor"
!define MONITOR_EXE "Thrymax2Monitor.exe"
!getdllversion "${PROGRAM_DIR}\Thrymax2.exe" VERSION_
!define VERSION "${VERSION_1}.${VERSION_2}.${VERSION_3}.${VERSION_4}"

Name "${PRODUCT}"
Caption "${PRODUCT} ${VERSION} Setup"
UninstallCaption "${PRODUCT} Uninstall"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright ${COMPANY}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"

DirText "Setup installs ${PRODUCT} ${VERSION} for you alone, in the folder below. The tool keeps \
your settings in this folder, so choose one you can write to."
UninstallText "${PRODUCT} will be removed from the folder below."

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Program"
  ; A running monitor holds its executable: it ends first (it finds the running one by its window,
  ; wherever it was installed).
  IfFileExists "$INSTDIR\${MONITOR_EXE}" 0 +2
    ExecWait '"$INSTDIR\${MONITOR_EXE}" --exit'
  !insertmacro INSTALL_PROGRAM_FILES
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\Thrymax2.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Thrymax2.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

  ; The monitor starts at every sign-in, and now.
  WriteRegStr HKCU "${RUN_KEY}" "${RUN_VALUE}" '"$INSTDIR\${MONITOR_EXE}"'
  Exec '"$INSTDIR\${MONITOR_EXE}"'
SectionEnd

Section "Uninstall"
  ; The monitor ends and puts the user's own pointer settings back before its files go.
  DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  IfFileExists "$INSTDIR\${MONITOR_EXE}" 0 +2
    ExecWait '"$INSTDIR\${MONITOR_EXE}" --uninstall'
  ; Only what Setup installed goes; anything else the user put in the folder stays.
  !insertmacro REMOVE_PROGRAM_FILES
  Delete "$INSTDIR\uninstall.exe"

  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVESETTINGS" $R1
  IfErrors 0 removeSettings
  IfFileExists "$INSTDIR\Config\*.*" 0 settingsDone
  MessageBox MB_YESNO|MB_ICONQUESTION "Keep your settings and macros (the Config folder) for a \
later installation?" /SD IDYES IDYES settingsDone
removeSettings:
  RMDir /r "$INSTDIR\Config"
settingsDone:
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
