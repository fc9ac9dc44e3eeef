// All non-GUI operations of the kit's ZqAction namespace in one include; each concern has its
// own header for code that needs only that one.
#pragma once

#include "ZqActionArchive.h"
#include "ZqActionFiles.h"
#include "ZqActionLanguage.h"
#include "ZqActionLogger.h"
#include "ZqActionText.h"
#include "ZqActionXml.h"
#include "ZqAtomicWrite.h"
