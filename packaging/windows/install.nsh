; The program reads resources\ relative to its working folder, and the install folder is not the
; user's to write: the shortcuts start it in a folder of the user's own, prepared here with the icon,
; where updates keep the collection (the uninstaller leaves it).
SetShellVarContext current
CreateDirectory "$LOCALAPPDATA\Halvorin\resources\icon"
CopyFiles /SILENT "$INSTDIR\resources\icon\icon.png" "$LOCALAPPDATA\Halvorin\resources\icon"
; A shortcut's working folder is the output path when it is created.
SetOutPath "$LOCALAPPDATA\Halvorin"
CreateShortCut "$SMPROGRAMS\Halvorin.lnk" "$INSTDIR\Halvorin.exe" "" "$INSTDIR\Halvorin.exe" 0
CreateShortCut "$DESKTOP\Halvorin.lnk" "$INSTDIR\Halvorin.exe" "" "$INSTDIR\Halvorin.exe" 0
SetOutPath "$INSTDIR"
StrCmp $SV_ALLUSERS "AllUsers" 0 +2
  SetShellVarContext all
