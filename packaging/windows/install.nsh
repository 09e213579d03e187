; Shortcuts for every user of the machine: the installer asks for an administrator, and for one
; the installer's shell folders are those of all users. They start the launcher, which runs the
; program in the starting user's own %LOCALAPPDATA%\Halvorin, prepared there on first start: the
; install folder is not the user's to write, and that folder, with the collection in it, stays
; through updates and uninstalls.
SetOutPath "$INSTDIR"
CreateShortCut "$SMPROGRAMS\Halvorin.lnk" "$INSTDIR\Halvorin-launcher.exe" "" "$INSTDIR\Halvorin.exe" 0
CreateShortCut "$DESKTOP\Halvorin.lnk" "$INSTDIR\Halvorin-launcher.exe" "" "$INSTDIR\Halvorin.exe" 0
!ifdef HALVORIN_DEMO_SITE_PORT
  ; The demo site the program was built to read, served from the install folder in a console
  ; window of its own; closing that window stops it.
  CreateShortCut "$SMPROGRAMS\Halvorin demo site.lnk" "$INSTDIR\Halvorin-demo-site.exe" \
      "${HALVORIN_DEMO_SITE_PORT}" "$INSTDIR\Halvorin.exe" 0
!endif
