// Components: shared libraries and tools of the maker's programs, kept in one folder per user
// ("Tarvo Software/Components" in the application-support folder). The bundle carries some in
// its resources; each start installs the ones missing. Buffers are LFile::PathBufferSize bytes.
#pragma once

// Installs every carried component that is not installed yet. Reports nothing.
void LComponentInstallBundledComponentsFromResourcesFolder();
// Gives everything in the components folder mode 0755.
void LComponentSetPermissionsForAllComponents();

// The components folder, created with its parents when missing; true when it is a folder.
bool LComponentGetFolder(char* out);
// The carried components: "resources/components" in the bundle's resources folder.
void LComponentGetBundlesComponentsFolder(char* out);
// Replaces the carried-components folder for this process (tests); null restores the bundle's.
void LComponentSetBundlesComponentsFolder(const char* path);

// Whether the component of that name is installed; outPath the path that stands for it. Each
// test clears outPath first.
bool LComponentIsComponentInstalled(const char* name, char* outPath);
bool LComponentIsUnrarComponentInstalled(char* outPath);
bool LComponentIsMiniZipComponentInstalled(char* outPath);
bool LComponentIs7zaComponentInstalled(char* outPath, const char* name);
bool LComponentIsFFmpegComponentInstalled(char* outPath, const char* name);
// Every file of the null-terminated list exists in the component's folder; outPath the first.
bool LComponentIsFFmpegComponentInstalled(char* outPath, const char* name, const char* const* list);

// 0 installed, 2 failed.
int LComponentInstallNormalComponent(const char* name, const char* path);
int LComponentInstallUnzippedComponent(const char* name, const char* folderPath);
int LComponentInstallZipComponentOptionallyDeleteZipFile(const char* name, const char* zipPath, bool deleteZip);

// Entries below folder, at any depth, that are not folders and lack an execute bit (or cannot be
// examined).
unsigned LComponentGetCountOfFilesWithNoExecutePermission(const char* folder);
// True when path cannot be opened or holds nothing but ".", ".." and "__MACOSX" names.
bool LFolderIsEmpty(const char* path);
