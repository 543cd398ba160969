// The decimal text of floats and doubles exactly as std::to_chars and std::from_chars give it
// (shortest round trip, fixed, scientific, general; "inf", "nan"), for standard libraries that
// lack their floating-point forms: the web build's libc++ maps those calls here
// (src/platform/compat/). The digits come from the C library's correctly rounded printf and
// strtod, one precision after another, so a text is only ever as short as reads back the same.
#pragma once

#include <system_error>

namespace fo {

enum class RealTextFormat { kShortest, kFixed, kScientific, kGeneral };

struct RealWriteResult {
  char* end;  // one past the last character written, or `last` when the text did not fit
  std::errc ec;
};

struct RealReadResult {
  const char* end;  // one past the number read, or `first` when there was none
  std::errc ec;
};

RealWriteResult WriteRealText(char* first, char* last, double value, RealTextFormat format);
RealWriteResult WriteRealText(char* first, char* last, float value, RealTextFormat format);

// Reads [-]digits[.digits][e[+-]digits], "inf", "infinity" or "nan" (any case), nothing before
// it: no blanks, no '+', no hexadecimal. A value past the type's range leaves `value` alone and
// reports result_out_of_range.
RealReadResult ReadRealText(const char* first, const char* last, double& value);
RealReadResult ReadRealText(const char* first, const char* last, float& value);

}  // namespace fo
