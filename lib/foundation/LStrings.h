// Every string type, the printf engine, the Unicode converters and the text scanners in one include.
#pragma once

#include "foundation/LDebugObject.h"
#include "foundation/LPrintf.h"
#include "foundation/LStringLongTemplate.h"
#include "foundation/LFixedLengthStringWriterTemplate.h"
#include "foundation/LStringShortTemplate.h"
#include "foundation/LStringListTemplate.h"
#include "foundation/LStringHelpers.h"
#include "foundation/LUnicode.h"
#include "foundation/LURICoding.h"
#include "foundation/LStringParserTemplate.h"
#include "foundation/LCommaSeparatedListIteratorTemplate.h"
#include "foundation/LCommandLineArgumentStringExpander.h"
#include "foundation/LCFString.h"
