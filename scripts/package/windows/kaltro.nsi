; Kaltro's Windows installer: one program for 64- and 32-bit Windows.
; scripts/package/windows_installer.sh runs makensis on it, defining
; KALTRO_VERSION, KALTRO_PAYLOAD (the payload.nsh it made beside the files
; to pack), KALTRO_LICENSE and KALTRO_OUTFILE.
;
; On 64-bit Windows it installs the VST 3 bundle and the CLAP plug-in twice,
; each copy with only one word size's binary, into the Common Files folder
; of that word size, and each VST 2 DLL into a folder the user chooses. On
; 32-bit Windows only the 32-bit parts, into the plain Program Files ones.
; The uninstaller lies in Program Files\Kaltro, the one folder that is
; Kaltro's alone: hosts scan the plug-in folders, and an .exe there is
; clutter at best.

Unicode true
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include "${KALTRO_PAYLOAD}"
!include LogicLib.nsh
!include Sections.nsh
!include x64.nsh
!include MUI2.nsh
!include record.nsh
!include parts.nsh
!include vst2_folders.nsh

Name "Kaltro ${KALTRO_VERSION}"
OutFile "${KALTRO_OUTFILE}"
BrandingText "Kaltro ${KALTRO_VERSION} by quillmarsh"

VIProductVersion "${KALTRO_VERSION}.0"
VIFileVersion "${KALTRO_VERSION}.0"
VIAddVersionKey "ProductName" "Kaltro"
VIAddVersionKey "CompanyName" "quillmarsh"
VIAddVersionKey "ProductVersion" "${KALTRO_VERSION}"
VIAddVersionKey "FileVersion" "${KALTRO_VERSION}"
VIAddVersionKey "FileDescription" "Kaltro ${KALTRO_VERSION} Setup"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2027 quillmarsh, ISC License"

!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${KALTRO_LICENSE}"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE KaltroCheckChoice
!insertmacro MUI_PAGE_COMPONENTS

!define MUI_PAGE_CUSTOMFUNCTION_PRE KaltroSkipUnlessVst2x64
!define MUI_PAGE_HEADER_TEXT "VST 2 Folder for 64-bit Hosts"
!define MUI_PAGE_HEADER_SUBTEXT "Choose the folder for Kaltro64.dll."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup puts Kaltro64.dll, the VST 2 plug-in for 64-bit hosts, into the folder below. Choose the folder your 64-bit hosts look in for VST plug-ins."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "VST 2 folder for 64-bit hosts"
!define MUI_DIRECTORYPAGE_VARIABLE $Vst2Folder64
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_CUSTOMFUNCTION_PRE KaltroSkipUnlessVst2x86
!define MUI_PAGE_HEADER_TEXT "VST 2 Folder for 32-bit Hosts"
!define MUI_PAGE_HEADER_SUBTEXT "Choose the folder for Kaltro32.dll."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup puts Kaltro32.dll, the VST 2 plug-in for 32-bit hosts, into the folder below. Choose the folder your 32-bit hosts look in for VST plug-ins."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "VST 2 folder for 32-bit hosts"
!define MUI_DIRECTORYPAGE_VARIABLE $Vst2Folder32
!insertmacro MUI_PAGE_DIRECTORY

!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "Kaltro's plug-ins will be removed from the folders they were installed into. Other files in those folders stay."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; First, on an upgrade: what the earlier install put in, wherever it went.
Section "-Remove the earlier install"
  !insertmacro KaltroRemoveRecordedParts
SectionEnd

Section "VST 3" SecVst3
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    !insertmacro KaltroInstallVst3 "$COMMONFILES64\VST3" x86_64-win
    ${EnableX64FSRedirection}
  ${EndIf}
  !insertmacro KaltroInstallVst3 "$COMMONFILES32\VST3" x86-win
SectionEnd

Section "CLAP" SecClap
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    !insertmacro KaltroInstallClap "$COMMONFILES64\CLAP" Kaltro64.clap
    ${EnableX64FSRedirection}
  ${EndIf}
  !insertmacro KaltroInstallClap "$COMMONFILES32\CLAP" Kaltro32.clap
SectionEnd

Section "VST 2 (64-bit)" SecVst2x64
  ${DisableX64FSRedirection}
  !insertmacro KaltroInstallVst2 $Vst2Folder64 Kaltro64.dll
  ${EnableX64FSRedirection}
SectionEnd

Section "VST 2 (32-bit)" SecVst2x86
  !insertmacro KaltroInstallVst2 $Vst2Folder32 Kaltro32.dll
SectionEnd

!macro KaltroAddSectionSize SECTION TOTAL
  ${If} ${SectionIsSelected} ${SECTION}
    SectionGetSize ${SECTION} $1
    IntOp ${TOTAL} ${TOTAL} + $1
  ${EndIf}
!macroend

Section "-Record the install"
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
  ${EndIf}
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ${If} ${RunningX64}
    ${EnableX64FSRedirection}
  ${EndIf}
  StrCpy $0 0
  !insertmacro KaltroAddSectionSize ${SecVst3} $0
  !insertmacro KaltroAddSectionSize ${SecClap} $0
  !insertmacro KaltroAddSectionSize ${SecVst2x64} $0
  !insertmacro KaltroAddSectionSize ${SecVst2x86} $0
  !insertmacro KaltroWriteRecord "$INSTDIR\uninstall.exe" $0
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecVst3} "Kaltro.vst3, for VST 3 hosts, into the VST3 folder in Common Files (on 64-bit Windows, one for 64-bit and one for 32-bit hosts)."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecClap} "Kaltro.clap, for CLAP hosts, into the CLAP folder in Common Files (on 64-bit Windows, one for 64-bit and one for 32-bit hosts)."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecVst2x64} "Kaltro64.dll, for 64-bit VST 2 hosts, into a folder you choose."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecVst2x86} "Kaltro32.dll, for 32-bit VST 2 hosts, into a folder you choose."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

!macro KaltroSelectIf SECTION FLAG
  ${If} ${FLAG} == 1
    !insertmacro SelectSection ${SECTION}
  ${Else}
    !insertmacro UnselectSection ${SECTION}
  ${EndIf}
!macroend

Function .onInit
  !insertmacro KaltroReadRecord
  ; An upgrade starts from the parts the earlier install chose.
  ${If} $RecordedVersion != ""
    !insertmacro KaltroSelectIf ${SecVst3} $RecordedVst3
    !insertmacro KaltroSelectIf ${SecClap} $RecordedClap
    !insertmacro KaltroSelectIf ${SecVst2x64} $RecordedVst2x64
    !insertmacro KaltroSelectIf ${SecVst2x86} $RecordedVst2x86
  ${EndIf}
  ${IfNot} ${RunningX64}
    ; No 64-bit host can run here: the component is neither shown nor installed.
    !insertmacro UnselectSection ${SecVst2x64}
    SectionSetText ${SecVst2x64} ""
    SectionSetSize ${SecVst3} ${KALTRO_KB_VST3_X86}
    SectionSetSize ${SecClap} ${KALTRO_KB_CLAP_X86}
  ${EndIf}
  Call KaltroChooseVst2Folders
FunctionEnd

Function KaltroCheckChoice
  ${IfNot} ${SectionIsSelected} ${SecVst3}
  ${AndIfNot} ${SectionIsSelected} ${SecClap}
  ${AndIfNot} ${SectionIsSelected} ${SecVst2x64}
  ${AndIfNot} ${SectionIsSelected} ${SecVst2x86}
    MessageBox MB_ICONEXCLAMATION|MB_OK "Choose at least one plug-in format to install."
    Abort
  ${EndIf}
FunctionEnd

Function KaltroSkipUnlessVst2x64
  ${IfNot} ${SectionIsSelected} ${SecVst2x64}
    Abort
  ${EndIf}
FunctionEnd

Function KaltroSkipUnlessVst2x86
  ${IfNot} ${SectionIsSelected} ${SecVst2x86}
    Abort
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro KaltroReadRecord
FunctionEnd

Section "Uninstall"
  ; A process cannot remove the folder it works in.
  SetOutPath "$TEMP"
  !insertmacro KaltroRemoveRecordedParts
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
  ${EndIf}
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ${If} ${RunningX64}
    ${EnableX64FSRedirection}
  ${EndIf}
  !insertmacro KaltroRecordView
  DeleteRegKey HKLM "${KALTRO_UNINSTALL_KEY}"
SectionEnd
