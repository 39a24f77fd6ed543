// Mounting a disk image into a private folder with the disk-image tool.
#pragma once

class LDMGMounter {
public:
    const char* szImagePath;   // not owned
    char szMountFolder[260];   // a private 0700 folder; "" when it cannot be made
    char szVolumeFolder[260];  // the mounted volume inside it; "" when the mount failed

    // Mounts imagePath. The user detaches the volume (LDMGMounterDetach) and deletes the mount
    // folder tree; nothing is cleaned up here.
    explicit LDMGMounter(const char* imagePath);
};

// Runs the disk-image tool's detach on volumeFolder; true when it succeeded.
bool LDMGMounterDetach(const char* volumeFolder);
