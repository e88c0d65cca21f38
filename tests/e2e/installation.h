#pragma once
// Laying an installation of a scenario's own on the prefix's disk and in its registry, where the
// demo data will not do: every step that cannot be done throws e2e::Error, so a scenario never
// runs on half a fixture.

#include <windows.h>

#include <string>
#include <string_view>

namespace e2e {

// Makes the folder and every folder above it; ones already there are fine.
void MakeFolder(const std::string& path);

// Writes the file, replacing one that is there; its folder must exist.
void PutFile(const std::string& path, std::string_view content);

// Writes the file, making its folders first.
void LayFile(const std::string& path, std::string_view content);

bool Exists(const std::string& path);

// Removes the folder with everything in it (no folder links below it).
void RemoveTree(const std::string& path);

// Writes a REG_SZ value, making the key. Under HKEY_LOCAL_MACHINE it lands in the 32-bit view,
// where the installers of the QQ programs (32-bit programs) record themselves.
void SetRegistryText(HKEY root, const std::string& key, const std::string& name, const std::string& value);

// The text of a REG_SZ value; empty when the key or value is missing. HKEY_LOCAL_MACHINE is read
// in its 64-bit view, where the system keeps its own folders.
std::string RegistryText(HKEY root, const std::string& key, const std::string& name);

std::string EnvironmentText(const std::string& name);

}  // namespace e2e
