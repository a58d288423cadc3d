#include "platform/pc/virtual_pc.h"

namespace pc {

void ResetMachine() {
  VirtualPc& m = Machine();
  uint64_t version = m.version;
  m = VirtualPc{};
  m.version = version + 1;
}

void PushKey(KeyStroke key) {
  VirtualPc& m = Machine();
  if (m.keyBuffer.size() < kKeyBufferCapacity) m.keyBuffer.push_back(key);
}

}  // namespace pc
