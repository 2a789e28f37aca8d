; The install record: Windows' uninstall entry for Kaltro, and beside its
; standard values what this install chose, which an upgrade starts from and
; the uninstaller removes by. It lives in the registry view of Windows' own
; word size (KaltroRecordView), where Windows looks for uninstall entries.

!define KALTRO_UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kaltro"

Var RecordedVersion       ; "" when Kaltro is not installed
Var RecordedVst3          ; 1 when the VST 3 bundles are installed
Var RecordedClap
Var RecordedVst2x64
Var RecordedVst2x86
Var RecordedVst2Folder64  ; the folders chosen for the VST 2 plug-ins
Var RecordedVst2Folder32

!macro KaltroRecordView
  ${If} ${RunningX64}
    SetRegView 64
  ${Else}
    SetRegView default
  ${EndIf}
!macroend

; A value that is not there reads as "".
!macro KaltroReadRecord
  !insertmacro KaltroRecordView
  ReadRegStr $RecordedVersion HKLM "${KALTRO_UNINSTALL_KEY}" "DisplayVersion"
  ReadRegDWORD $RecordedVst3 HKLM "${KALTRO_UNINSTALL_KEY}" "KaltroVst3"
  ReadRegDWORD $RecordedClap HKLM "${KALTRO_UNINSTALL_KEY}" "KaltroClap"
  ReadRegDWORD $RecordedVst2x64 HKLM "${KALTRO_UNINSTALL_KEY}" "KaltroVst2x64"
  ReadRegDWORD $RecordedVst2x86 HKLM "${KALTRO_UNINSTALL_KEY}" "KaltroVst2x86"
  ReadRegStr $RecordedVst2Folder64 HKLM "${KALTRO_UNINSTALL_KEY}" "KaltroVst2Folder64"
  ReadRegStr $RecordedVst2Folder32 HKLM "${KALTRO_UNINSTALL_KEY}" "KaltroVst2Folder32"
  ClearErrors
!macroend

!macro KaltroRecordPart NAME SECTION
  ${If} ${SectionIsSelected} ${SECTION}
    WriteRegDWORD HKLM "${KALTRO_UNINSTALL_KEY}" "${NAME}" 1
  ${Else}
    WriteRegDWORD HKLM "${KALTRO_UNINSTALL_KEY}" "${NAME}" 0
  ${EndIf}
!macroend

; UNINSTALLER is the uninstaller's path; SIZE_KB what the parts take.
!macro KaltroWriteRecord UNINSTALLER SIZE_KB
  !insertmacro KaltroRecordView
  WriteRegStr HKLM "${KALTRO_UNINSTALL_KEY}" "DisplayName" "Kaltro"
  WriteRegStr HKLM "${KALTRO_UNINSTALL_KEY}" "DisplayVersion" "${KALTRO_VERSION}"
  WriteRegStr HKLM "${KALTRO_UNINSTALL_KEY}" "Publisher" "quillmarsh"
  WriteRegStr HKLM "${KALTRO_UNINSTALL_KEY}" "DisplayIcon" "${UNINSTALLER}"
  WriteRegStr HKLM "${KALTRO_UNINSTALL_KEY}" "UninstallString" '"${UNINSTALLER}"'
  WriteRegStr HKLM "${KALTRO_UNINSTALL_KEY}" "QuietUninstallString" '"${UNINSTALLER}" /S'
  WriteRegStr HKLM "${KALTRO_UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKLM "${KALTRO_UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${KALTRO_UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${KALTRO_UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  !insertmacro KaltroRecordPart KaltroVst3 ${SecVst3}
  !insertmacro KaltroRecordPart KaltroClap ${SecClap}
  !insertmacro KaltroRecordPart KaltroVst2x64 ${SecVst2x64}
  !insertmacro KaltroRecordPart KaltroVst2x86 ${SecVst2x86}
  ${If} ${RunningX64}
    WriteRegStr HKLM "${KALTRO_UNINSTALL_KEY}" "KaltroVst2Folder64" $Vst2Folder64
  ${EndIf}
  WriteRegStr HKLM "${KALTRO_UNINSTALL_KEY}" "KaltroVst2Folder32" $Vst2Folder32
!macroend
