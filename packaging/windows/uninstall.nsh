; The shortcuts install.nsh made, in the same shell folders; every user's own folder with their
; collection stays.
Delete "$SMPROGRAMS\Halvorin.lnk"
Delete "$DESKTOP\Halvorin.lnk"
Delete "$SMPROGRAMS\Halvorin demo site.lnk"
