// The product's names and version as the windows show them.
#pragma once

inline constexpr const char* kLProductTitle = "Ravelin FTP";
inline constexpr const char* kLProductMaker = "Tarvo Software";
inline constexpr const char* kLProductVersion = "5.00";
