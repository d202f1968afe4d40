// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <string>

// The error classes of the run-time library. Every failure of the programs is one
// of these, raised by a conversion or by integer arithmetic; messages are UTF-8.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

class EIntError : public Exception {
public:
    using Exception::Exception;
};

class EDivByZero : public EIntError {
public:
    EDivByZero();
};

class EIntOverflow : public EIntError {
public:
    EIntOverflow();
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};
