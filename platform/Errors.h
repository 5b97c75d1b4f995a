// SPDX-License-Identifier: MIT
// Errors the layer raises, and the text rule of the error box that reports them.
#pragma once

#include <stdexcept>
#include <string>

class EPlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised when the system cannot hand out one more timer.
class EOutOfResources : public EPlatformError {
public:
    using EPlatformError::EPlatformError;
};

// The error box's text: the message, with a full stop added when it is not empty and its last
// character sorts above '.', so "available" gets one and "done." or "(x)" do not.
std::string errorBoxText(const std::string& message);
