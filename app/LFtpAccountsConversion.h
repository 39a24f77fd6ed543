// MainDialog::OnInstall's conversion of older site layouts into FTPAccounts/<label>/<server>/<n>/.
//
// In order: records with a Domain field get "domain/user" as UserName; records keyed by user name
// are renumbered to the lowest free number; fields stored directly under a label (the oldest
// layout) are normalised and copied into FTPAccounts/<label>/<Server>/0/ while that record does not
// exist, the password enciphered, and then removed; each label's first record becomes "0"; the
// stray sections FTPAccounts/<label>/0/ and FTPAccounts/<label>// are removed.
//
// Safe to run at every install: a second run changes nothing, and no record is removed that was
// not copied first.
#pragma once

void LFtpAccountsConvertOlderLayouts();
