; The Windows installer of Corvald, made by `cmake --build build-win --target
; installer` (scripts/windows) with Debian's makensis. The build passes:
;   VERSION   the project version (0.1.0)      VERSION4  the same in four parts
;   STAGE     the laid-out program folder       FILES     where the file lists are
;   OUTFILE   the installer to write            ICON      the program's icon
;
; Per machine into Program Files when run elevated, per user into
; %LOCALAPPDATA%\Programs otherwise. /S installs and uninstalls silently.
; The uninstaller removes exactly the files the installer put there, so a
; user's own files in the folder stay, and so do the per-user settings.

; A 64-bit installer for a 64-bit program (and Wine runs it without its 32-bit half).
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel highest

!include MUI2.nsh
!include x64.nsh
!include FileFunc.nsh

!define PRODUCT "Corvald USB"
!define COMPANY "Brenik System"
!define PROGID "Corvald.SettingsFile"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvald"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Corvald"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${COMPANY}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_LANGDLL_ALLLANGUAGES
; The uninstaller speaks the language the installer was run in.
!define MUI_LANGDLL_REGISTRY_ROOT SHCTX
!define MUI_LANGDLL_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MUI_LANGDLL_REGISTRY_VALUENAME "InstallerLanguage"

!define MUI_WELCOMEPAGE_TEXT "$(WelcomeText)"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$(FinishText)"
; Room for the driver note above the run box.
!define MUI_FINISHPAGE_TEXT_LARGE
!define MUI_FINISHPAGE_RUN "$INSTDIR\corvald.exe"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Polish"
!insertmacro MUI_LANGUAGE "English"

LangString WelcomeText ${LANG_POLISH} "Ten kreator zainstaluje program ${PRODUCT} ${VERSION} do ustawiania odbiorników QEL ORV przez programator USB.$\r$\n$\r$\nBez uprawnień administratora program zostanie zainstalowany tylko dla bieżącego użytkownika."
LangString WelcomeText ${LANG_ENGLISH} "This wizard installs ${PRODUCT} ${VERSION}, which sets up QEL ORV receivers through the USB programmer.$\r$\n$\r$\nWithout administrator rights it is installed for the current user only."
LangString FinishText ${LANG_POLISH} "Program ${PRODUCT} został zainstalowany.$\r$\n$\r$\nAby ponownie zainstalować sterownik programatora, umieść instalator producenta USBDriverInstaller.exe w folderze programu, obok drvstarter.exe, i uruchom drvstarter.exe (zob. drvstarter.txt)."
LangString FinishText ${LANG_ENGLISH} "${PRODUCT} has been installed.$\r$\n$\r$\nTo reinstall the programmer's driver, put the maker's driver installer USBDriverInstaller.exe in the program's folder, beside drvstarter.exe, and run drvstarter.exe (see drvstarter.txt)."
LangString FileTypeName ${LANG_POLISH} "Plik ustawień Corvald"
LangString FileTypeName ${LANG_ENGLISH} "Corvald settings file"
LangString Needs64Bit ${LANG_POLISH} "${PRODUCT} wymaga 64-bitowego systemu Windows."
LangString Needs64Bit ${LANG_ENGLISH} "${PRODUCT} needs 64-bit Windows."

; Per machine when the installer runs with administrator rights.
Var AllUsers

!macro ChooseContext
  StrCpy $AllUsers 0
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    StrCpy $AllUsers 1
  ${EndIf}
!macroend

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "$(Needs64Bit)" /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  ; A folder given with /D is taken as it is.
  StrCpy $1 0
  ${If} $INSTDIR == "$PROGRAMFILES64\Corvald"
    StrCpy $1 1
  ${EndIf}
  !insertmacro ChooseContext
  ${If} $AllUsers == 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
    ${If} $1 == 1
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Corvald"
    ${EndIf}
  ${EndIf}
  ; Otherwise an earlier installation's folder is kept.
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} $1 == 1
    StrCpy $INSTDIR $0
  ${EndIf}
  !insertmacro MUI_LANGDLL_DISPLAY
FunctionEnd

Section "Corvald" SecProgram
  SectionIn RO
  !include "${FILES}\install-files.nsh"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\corvald.exe" "" "$INSTDIR\corvald.exe" 0

  ; .qel files open in Corvald.
  WriteRegStr SHCTX "Software\Classes\.qel" "" "${PROGID}"
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "$(FileTypeName)"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\corvald.exe,0"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\corvald.exe" "%1"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallerLanguage" "$LANGUAGE"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\corvald.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Function un.onInit
  SetRegView 64
  ; The uninstaller works in the context its installation was made in.
  SetShellVarContext all
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != $INSTDIR
    SetShellVarContext current
  ${EndIf}
  !insertmacro MUI_UNGETLANGUAGE
FunctionEnd

Section "Uninstall"
  !include "${FILES}\uninstall-files.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  ; The file type only while it is still ours.
  ReadRegStr $0 SHCTX "Software\Classes\.qel" ""
  ${If} $0 == "${PROGID}"
    DeleteRegKey SHCTX "Software\Classes\.qel"
  ${EndIf}
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
