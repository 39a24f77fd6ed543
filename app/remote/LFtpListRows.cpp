/*
 * Turns list rows into size and type texts and orders two rows for a sorted column; the comparison
 * gets the cell texts from its caller and reads only type and time from the rows.
 */
#include "LFtpList.h"

#include <string.h>

#include "CFUtils.h"
#include "FormatFileSize.h"
#include "gui/LStringCompareLogical.h"

void LFtpListSizeText(const LFtpList::LFtpExpListItem& row, char out[32])
{
    if (row.type == LFtpList::kFolder)
        out[0] = 0;
    else
        FormatFileSize(out, row.size, LFILESIZE_KB);
}

const char* LFtpListTypeText(int type)
{
    return type == LFtpList::kFolder ? "Folder" : type == LFtpList::kLink ? "Link"
                                                                          : "File";
}

int LFtpListCompareRows(const LFtpList::LFtpExpListItem& a, const LFtpList::LFtpExpListItem& b, const char* textA,
                        const char* textB, int column, bool ascending)
{
    bool folderA = a.type == LFtpList::kFolder, folderB = b.type == LFtpList::kFolder;
    // Folders stay ahead of other rows in both directions, because this result is not negated for
    // a descending sort.
    if (folderA != folderB)
        return folderA ? -1 : 1;
    if (column == 1)
        return CFUtils::CompareFileSizes(textA ? textA : "", textB ? textB : "", ascending);
    if (column == 3) {
        // When a is older, c is -1: ascending puts a first, descending returns 1 and puts it last.
        int c = a.modified < b.modified ? -1 : a.modified > b.modified ? 1
                                                                       : 0;
        return ascending ? c : -c;
    }
    int c = LStringCompareLogical(textA ? textA : "", textB ? textB : "");
    return ascending ? c : -c;
}
