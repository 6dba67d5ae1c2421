// Instruction sets of the running processor, for the vector rows chosen at
// run time. Both answer false on processors other than x86-64.
#pragma once

namespace vask {

bool CpuHasAvx2();
// AVX2 together with fused multiply-add.
bool CpuHasAvx2Fma();

} // namespace vask
