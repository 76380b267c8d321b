#pragma once

namespace RidizuZO {

/// Makes "raw_first_filter" known to the input method, for the English schema. Once, before it starts.
void RegisterRawFirstFilter();

}  // namespace RidizuZO
