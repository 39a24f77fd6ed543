/*
 * Keeps a linked list of licence texts that the objects maintain themselves: each joins at the end
 * when constructed and leaves when destroyed. LGetLicenseTermsAndCredits walks it in that order
 * and joins the texts.
 */
#include "gui/LLicenseTermsAndCredits.h"

const char* const kLLicenseTextSeparator = "\r\n\r\n===================\r\n\r\n";

const char* const kLBuiltInLicenseTerms =
    "Ravelin FTP 5.00\r\n"
    "Copyright Tarvo Software. All rights reserved.\r\n\r\n"
    "You may install and use this program on the computers you own or control. You may not sell, "
    "rent or lend it, or change, decompile or take apart its files.\r\n\r\n"
    "The program is provided as it is, without any warranty. Tarvo Software is not liable for any "
    "loss of data or other damage that comes from using it. Keep copies of the files you transfer.";

LLicenseTermsAndCredits::LLicenseTermsAndCredits(const char* t, const char* c) : terms(t ? t : ""), credits(c ? c : "")
{
    LLicenseTermsAndCredits** end = &pFirst;
    // Walking the links rather than the objects lets an empty list take the same path as a full
    // one.
    while (*end)
        end = &(*end)->pNext;
    *end = this;
}

LLicenseTermsAndCredits::~LLicenseTermsAndCredits()
{
    for (LLicenseTermsAndCredits** p = &pFirst; *p; p = &(*p)->pNext)
        if (*p == this) {
            *p = pNext;
            break;
        }
}

// Separators go only between texts that are not empty: "A", "" and "B" give A, one separator, B.
static void AppendText(LStringLongTemplate<char>& out, const LStringLongTemplate<char>& text)
{
    if (text.IsEmpty()) return;
    if (!out.IsEmpty()) out.Append(kLLicenseTextSeparator);
    out.Append(text.c_str());
}

// Appends without clearing, so text already in the arguments stays in front.
void LGetLicenseTermsAndCredits(LStringLongTemplate<char>& terms, LStringLongTemplate<char>& credits)
{
    for (LLicenseTermsAndCredits* p = LLicenseTermsAndCredits::pFirst; p; p = p->pNext) {
        AppendText(terms, p->terms);
        AppendText(credits, p->credits);
    }
}
