#pragma once

#include <functional>
#include <string>

#include "engine/resources/Resources.h"

namespace Oru {

/// One share: an image made from a texture (PNG bytes under a file name) or a
/// stored file by its path, with the texts the sheet offers.
struct ShareRequest {
    std::string title;
    std::string subject;
    std::string text;
    std::string url;
    std::string imageName;
    Engine::Bytes imagePng;
    std::string filePath;  ///< when no image is attached
};

/// The platform's share sheet. A phone build sets the handler that opens the
/// system's sheet; without one, the desktop's stand-in puts the shared picture
/// into the data folder's "Shared/" (where the player picks it up) and prints
/// its path and texts. Main thread only.
class ShareSheet {
public:
    using Handler = std::function<void(const ShareRequest&)>;

    static constexpr const char* kSharedFolder = "Shared/";

    static void SetHandler(Handler handler);
    static void Open(const ShareRequest& request);
    /// What the desktop stand-in does; the path it wrote, or "" when it could not.
    static std::string SaveToSharedFolder(const ShareRequest& request);
};

}  // namespace Oru
