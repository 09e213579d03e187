; The shortcuts install.nsh made; the user's folder with the collection stays.
SetShellVarContext current
Delete "$SMPROGRAMS\Halvorin.lnk"
Delete "$DESKTOP\Halvorin.lnk"
UserInfo::GetAccountType
Pop $0
StrCmp $0 "Admin" 0 +2
  SetShellVarContext all
