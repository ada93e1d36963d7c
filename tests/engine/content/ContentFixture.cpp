/*
 * Gives the fixture's static pointers their one definition, both null.
 */
#include "ContentFixture.h"

namespace contenttest {

std::vector<std::string>* Probe::journal = nullptr;
Manager* Manager::instance = nullptr;

}  // namespace contenttest
