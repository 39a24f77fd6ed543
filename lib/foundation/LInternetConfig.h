// LInternetConfig: a read-only session on the system's Internet settings (the user's default
// mail account). This platform has no such settings store: a session never opens, and the
// mail-settings reader then finds nothing (empty server and account).
#pragma once

class LInternetConfig {
public:
    LInternetConfig() = default;
    ~LInternetConfig() { Close(); }
    LInternetConfig(const LInternetConfig&) = delete;
    LInternetConfig& operator=(const LInternetConfig&) = delete;

    // Ends a session that is still open, then starts one for the running program. False when
    // no session could be started (always, on this platform).
    bool Open();
    void Close();
    bool IsOpen() const { return session != nullptr; }

private:
    void* session = nullptr;  // none on this platform
};
