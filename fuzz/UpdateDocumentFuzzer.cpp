// Feeds arbitrary bytes to the update document reader. Beyond not crashing, a document it accepts
// has a version, and a download link it keeps is one the opener would accept.
#include "FuzzerEntryPoints.h"
#include "core/UpdateChecker.h"
#include "platform/Platform.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto record = UpdateCheck::readUpdateDocument (data, size);
    if (!record)
        return 0;

    if (record->version.isEmpty() || (record->link.isNotEmpty() && !Platform::isAcceptableWebLink (record->link)))
    {
        std::fprintf (stderr,
                      "UpdateDocumentFuzzer: version '%s', link '%s'\n",
                      record->version.toRawUTF8(),
                      record->link.toRawUTF8());
        std::abort();
    }
    // The comparison must hold for any version text.
    (void) UpdateCheck::isNewerVersion (*record, "1.7.13");
    return 0;
}
