; The folders the VST 2 plug-ins go into, which the user chooses on the two
; folder pages. Each starts as, first to last:
; - the /D= folder: the 64-bit one's on 64-bit Windows, the 32-bit one's on
;   32-bit Windows (the folder a silent install is given);
; - the folder an earlier install recorded;
; - VSTPluginsPath in HKLM\Software\VST, read as hosts of that word size
;   read it: the 64-bit folder from the 64-bit registry view, the 32-bit
;   folder from the 32-bit one (WOW6432Node);
; - VSTPlugins in the Program Files folder of that word size.

Var Vst2Folder64
Var Vst2Folder32

!macro KaltroVst2FolderDefault VAR VIEW RECORDED PROGRAM_FILES
  ${If} ${RECORDED} != ""
    StrCpy ${VAR} ${RECORDED}
  ${Else}
    SetRegView ${VIEW}
    ReadRegStr ${VAR} HKLM "Software\VST" "VSTPluginsPath"
    ClearErrors
    ExpandEnvStrings ${VAR} ${VAR}
    ${If} ${VAR} == ""
      StrCpy ${VAR} "${PROGRAM_FILES}\VSTPlugins"
    ${EndIf}
  ${EndIf}
!macroend

; After KaltroReadRecord. Leaves $INSTDIR as the uninstaller's folder.
Function KaltroChooseVst2Folders
  ${If} ${RunningX64}
    !insertmacro KaltroVst2FolderDefault $Vst2Folder64 64 $RecordedVst2Folder64 $PROGRAMFILES64
  ${EndIf}
  !insertmacro KaltroVst2FolderDefault $Vst2Folder32 32 $RecordedVst2Folder32 $PROGRAMFILES32
  !insertmacro KaltroRecordView

  ; Without an InstallDir, $INSTDIR is empty unless /D= gave it.
  ${If} $INSTDIR != ""
    ${If} ${RunningX64}
      StrCpy $Vst2Folder64 $INSTDIR
    ${Else}
      StrCpy $Vst2Folder32 $INSTDIR
    ${EndIf}
  ${EndIf}
  StrCpy $INSTDIR "$PROGRAMFILES64\Kaltro"
FunctionEnd
