// The row of the asset-type file for one asset-type record: 16 columns that
// tell the importer what the type's assets are and how they are depreciated.
#pragma once

#include "binding/PelkRecords.h"
#include "export/GkFormats.h"

// Fills rec (cleared before) from the type record. A comma, CR or LF in the
// type name is replaced, as in the data rows; the answer tells whether one was,
// for the writer to log.
bool GkConvertAssetType(const StSHISANKUBUNINFO& type, StGSSCREC& rec);
