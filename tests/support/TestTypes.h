#pragma once
namespace citydrive::test {
// The component types of the layer under test and the layers below it, registered once by
// WorldTest: each test binary links the one registration of its layer (tests/support/types/).
void registerTestTypes();
} // namespace citydrive::test
