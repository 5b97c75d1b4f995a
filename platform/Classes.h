// SPDX-License-Identifier: MIT
// The component classes a window description may name, by their class names.
#pragma once

#include <memory>
#include <string>

class TComponent;

// A new component of that class; null for a name the layer does not know.
std::unique_ptr<TComponent> createComponent(const std::string& className);
