#pragma once

#include <string>

// The path of one of the shared node file fixtures in tests/fixtures.
std::string FixturePath(const std::string& name);
std::string ReadFixture(const std::string& name);

std::string ReadWholeFile(const std::string& path);
