; Where each part of Kaltro goes, and how it comes out again. Taking a part
; out deletes the files it put there by name and removes a folder only once
; it is empty, so whatever else lies beside the plug-ins stays.
;
; The installer is a 32-bit program: the callers write the 64-bit parts with
; file-system redirection off and the 32-bit ones with it on, so that each
; lands where a host of its own word size looks.
;
; payload.nsh (made by windows_installer.sh) gives KALTRO_FILES, the folder
; of the files to pack, and the two macros over the bundle's Resources files.

!macro KaltroInstallVst3 VST3_FOLDER ARCH
  SetOutPath "${VST3_FOLDER}\Kaltro.vst3\Contents\${ARCH}"
  File "${KALTRO_FILES}\Kaltro.vst3\Contents\${ARCH}\Kaltro.vst3"
  SetOutPath "${VST3_FOLDER}\Kaltro.vst3\Contents\Resources"
  !insertmacro KaltroVst3ResourceFiles
!macroend

!macro KaltroRemoveVst3 VST3_FOLDER ARCH
  Delete "${VST3_FOLDER}\Kaltro.vst3\Contents\${ARCH}\Kaltro.vst3"
  !insertmacro KaltroDeleteVst3ResourceFiles "${VST3_FOLDER}\Kaltro.vst3\Contents\Resources"
  RMDir "${VST3_FOLDER}\Kaltro.vst3\Contents\${ARCH}"
  RMDir "${VST3_FOLDER}\Kaltro.vst3\Contents\Resources"
  RMDir "${VST3_FOLDER}\Kaltro.vst3\Contents"
  RMDir "${VST3_FOLDER}\Kaltro.vst3"
  RMDir "${VST3_FOLDER}"
!macroend

; Both word sizes' CLAP plug-ins are called Kaltro.clap once installed: each
; lies in its own word size's CLAP folder.
!macro KaltroInstallClap CLAP_FOLDER SOURCE
  SetOutPath "${CLAP_FOLDER}"
  File "/oname=Kaltro.clap" "${KALTRO_FILES}\${SOURCE}"
!macroend

!macro KaltroRemoveClap CLAP_FOLDER
  Delete "${CLAP_FOLDER}\Kaltro.clap"
  RMDir "${CLAP_FOLDER}"
!macroend

!macro KaltroInstallVst2 FOLDER NAME
  SetOutPath "${FOLDER}"
  File "${KALTRO_FILES}\${NAME}"
!macroend

!macro KaltroRemoveVst2 FOLDER NAME
  Delete "${FOLDER}\${NAME}"
  RMDir "${FOLDER}"
!macroend

; Takes out what the install record (record.nsh) says is installed: the
; uninstaller's whole job, and the installer's first step on an upgrade, so
; that a part unticked or moved to another folder does not stay behind.
!macro KaltroRemoveRecordedParts
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    ${If} $RecordedVst3 == 1
      !insertmacro KaltroRemoveVst3 "$COMMONFILES64\VST3" x86_64-win
    ${EndIf}
    ${If} $RecordedClap == 1
      !insertmacro KaltroRemoveClap "$COMMONFILES64\CLAP"
    ${EndIf}
    ${If} $RecordedVst2x64 == 1
    ${AndIf} $RecordedVst2Folder64 != ""
      !insertmacro KaltroRemoveVst2 $RecordedVst2Folder64 Kaltro64.dll
    ${EndIf}
    ${EnableX64FSRedirection}
  ${EndIf}
  ${If} $RecordedVst3 == 1
    !insertmacro KaltroRemoveVst3 "$COMMONFILES32\VST3" x86-win
  ${EndIf}
  ${If} $RecordedClap == 1
    !insertmacro KaltroRemoveClap "$COMMONFILES32\CLAP"
  ${EndIf}
  ${If} $RecordedVst2x86 == 1
  ${AndIf} $RecordedVst2Folder32 != ""
    !insertmacro KaltroRemoveVst2 $RecordedVst2Folder32 Kaltro32.dll
  ${EndIf}
!macroend
