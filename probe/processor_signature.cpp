/*
 * Decodes a snapshot's leaves 0 and 1 into vendor, family, model and stepping, without touching
 * the processor itself. What the snapshot lacks stays at its default.
 */
#include "probe/processor_signature.h"

namespace velmora {

namespace {

std::string VendorOf(const TCpuidLeaf& leaf0) {
  std::string vendor;
  for (const std::uint32_t word : {leaf0.ebx, leaf0.edx, leaf0.ecx}) {
    for (int byte = 0; byte < 4; ++byte) {
      vendor += static_cast<char>((word >> (8 * byte)) & 0xFF);
    }
  }
  return vendor;
}

}  // namespace

TProcessorSignature ReadProcessorSignature(const TCpuidSnapshot& snapshot) {
  TProcessorSignature signature;
  if (!snapshot.hasCpuid) {
    return signature;
  }
  signature.vendor = VendorOf(snapshot.basic);
  // The vendor is already set here, so a processor with leaf 0 alone keeps its name beside zero
  // numbers.
  if (!snapshot.HasLeaf(kVersionAndFeatures)) {
    return signature;
  }
  const std::uint32_t eax = snapshot.features.eax;
  const unsigned baseFamily = (eax >> 8) & 0xF;
  const unsigned baseModel = (eax >> 4) & 0xF;
  signature.stepping = eax & 0xF;
  signature.family = baseFamily == 0xF ? baseFamily + ((eax >> 20) & 0xFF) : baseFamily;
  // The extended model becomes the high four bits. EAX 0x000806EA has base family 6, base model
  // 0xE and extended model 8, which gives model 0x8E at stepping 0xA.
  signature.model =
      baseFamily == 6 || baseFamily == 0xF ? baseModel | (((eax >> 16) & 0xF) << 4) : baseModel;
  return signature;
}

}  // namespace velmora
