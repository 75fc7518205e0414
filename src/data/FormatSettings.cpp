#include "FormatSettings.h"

namespace data {

FormatSettings& formatSettings()
{
    // The member defaults are the Brazilian ones.
    static FormatSettings settings;
    return settings;
}

}   // namespace data
