/*
 * Hands the sky, ambient and fog values to the given Fields, each by reference under its member's
 * own name.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Fields.h"

namespace fo {

void RenderSettings::Describe(Fields& fields) {
  fields("skyZenith", skyZenith);
  fields("skyHorizon", skyHorizon);
  fields("skyGround", skyGround);
  fields("ambientSky", ambientSky);
  fields("ambientGround", ambientGround);
  fields("fog", fog);
  fields("fogColor", fogColor);
  fields("fogStart", fogStart);
  fields("fogEnd", fogEnd);
}

}  // namespace fo
