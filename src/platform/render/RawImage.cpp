/*
 * Exposes the tint and the disc cut as named fields; the texture is not among them.
 */
#include "platform/render/RawImage.h"

#include "platform/core/Fields.h"

namespace fo {

void RawImage::Describe(Fields& fields) {
  fields("color", color);
  fields("circular", circular);
}

}  // namespace fo
