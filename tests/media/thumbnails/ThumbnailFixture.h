#pragma once

#include <future>

#include "foundation/Foundation.h"
#include "foundation/UIThread.h"
#include "foundation/jobs/CoroutineManager.h"
#include "library/DataBaseManager.h"
#include "media/pictures/PictureInfoTool.h"
#include "media/records/Records.h"
#include "media/thumbnails/SpriteManager.h"
#include "media/thumbnails/VideoInfoToolManager.h"

namespace RidizuZO {

/// The library, the worker and the three makers of thumbnails, without any interface.
class ThumbnailFixture : public Foundation {
protected:
    ThumbnailFixture() { Frame(); }
    ~ThumbnailFixture() override { CoroutineManager::Final(); }

    /// Runs frames until the condition holds.
    [[nodiscard]] bool Until(const std::function<bool()>& condition) {
        return test::Eventually([&] {
            Frame();
            return condition();
        });
    }

    /// Runs a job on the worker, and gives what it returned or throws what it threw.
    template <class T>
    static T Run(Job<T> job) {
        const auto outcome = std::make_shared<std::promise<T>>();
        CoroutineManager::StartCoroutine(
            std::move(job),
            {.onSucceed = [outcome](T result) { outcome->set_value(std::move(result)); },
             .onException =
                 [outcome](const std::exception& failure) {
                     outcome->set_exception(std::make_exception_ptr(std::runtime_error(failure.what())));
                 }});
        return outcome->get_future().get();
    }

    template <class Record>
    std::shared_ptr<Record> Stored(const std::string& url) {
        auto record = std::make_shared<Record>();
        record->PathOrUrl = url;
        record->SetFileName(url.substr(url.rfind('/') + 1));
        if constexpr (std::is_base_of_v<VideoFileInfo, Record>) {
            library.InsertVideoMeta(*record);
        } else {
            library.InsertPictureMeta(*record);
        }
        return record;
    }

    /// A picture or video, by its name, that is red on the left and blue on the right.
    std::string RedAndBlue(const std::string& name, const std::string& size,
                           const std::string& options = "-frames:v 1") {
        return test::Ffmpeg("-f lavfi -i color=red:s=" + size + ",drawbox=x=iw/2:c=blue:t=fill " + options,
                            root / name);
    }

    LogHelper& log = managers.Add<LogHelper>();
    UIThread& mainThread = managers.Add<UIThread>();
    DataBaseManager& library = managers.Add<DataBaseManager>();
    SpriteManager& sprites = managers.Add<SpriteManager>();
    PictureInfoTool& pictures = managers.Add<PictureInfoTool>();
    VideoInfoToolManager& videos = managers.Add<VideoInfoToolManager>();
};

}  // namespace RidizuZO
