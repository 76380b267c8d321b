/*
 * Carries stream reports from the library's callbacks to the app: a callback pushes a message,
 * `process_msg` pops it, and `Handle` finds the stream and runs its callbacks. A stream goes by
 * two numbers. `create` gives its own id, which travels through the library as `param`; the
 * Connected report brings the library's id, under which texture messages and Disconnected are
 * looked up. So `init`, `create`, `connect` and a handled Connected must come in that order before
 * a texture message finds its stream.
 */
#include "pcstream/native/PAILowStreamManager.h"

#include "pcstream/native/PlayerAPIInterface.h"
#include "platform/render/Texture.h"

namespace RidizuZO {

using PAIUtility::log_error;
using PAIUtility::log_info;
using PAIUtility::log_warn;

PAILowStreamManager& PAILowStreamManager::instance() {
    static PAILowStreamManager manager;
    return manager;
}

void PAILowStreamManager::init() {
    if (_initialized) return log_warn("Repeat Initialize Low");
    const PALowConfigure_t configure{&OnStatus, &OnTexturePointer, &OnTextureUpdate};
    pa_low_initialize(&configure);
    _initialized = true;
    log_info("pa_low_initialize");
}

void PAILowStreamManager::deinit() {
    if (!_initialized) return log_warn("Please Initialize Low");
    // The callbacks only push, so a report raised inside `pa_low_destroy` cannot change the map
    // during this loop.
    for (const auto& [streamId, stream] : stream_id2rtmp) pa_low_destroy(streamId);
    stream_id2rtmp.clear();
    pa_low_finalize();
    _initialized = false;
    log_info("pa_low_finalize");
}

std::shared_ptr<PAILowStream> PAILowStreamManager::create(const std::string& url, StatusCallback status,
                                                          TextureCallback texture) {
    if (!_initialized) {
        log_warn("Please initialize low");
        return nullptr;
    }
    // Ids start at 1 and go up by one. The map shares ownership, so the stream lives on when the
    // caller drops its pointer.
    const int id = ++_id_count;
    auto stream = std::make_shared<PAILowStream>(id, url, std::move(status), std::move(texture));
    id2rtmp[id] = stream;
    log_info(fmt::format("create low stream, id {}", id));
    return stream;
}

void PAILowStream::connect() {
    PAILowStreamManager& manager = PAILowStreamManager::instance();
    const auto param = static_cast<std::uintptr_t>(_id);
    // One registration per id: a call that finds the entry logs an error and asks nothing of the
    // library.
    if (manager.id_intptr2rtmp.contains(param)) return log_error(fmt::format("connect low failed, exist id {}", _id));
    auto self = manager.id2rtmp[_id];
    log_info(fmt::format("connect low stream {}: {}", _id, _url));
    _render_frames = 0;
    // Entered before `pa_low_create`, because the Connected and Error reports are matched through
    // this map.
    manager.id_intptr2rtmp[param] = self;
    const PAIString url(_url);
    pa_low_create(url.pointer(), reinterpret_cast<void*>(param));
}

void PAILowStream::disconnect() {
    if (!PAILowStreamManager::instance().id2rtmp.contains(_id)) {
        return log_warn(fmt::format("disconnect low not found, id {}", _id));
    }
    pa_low_stop(_stream_id);
    pa_low_destroy(_stream_id);
}

// A repeated call does not reach the stream again, since each flag lets a call through until the
// opposite one resets it. The flags change even with a null stream.
void LowConnector::connect() {
    if (!_connected && _stream) _stream->connect();
    _connected = true;
    _disconnected = false;
}

void LowConnector::disconnect() {
    if (!_disconnected && _stream) _stream->disconnect();
    _connected = false;
    _disconnected = true;
}

void PAILowStreamManager::process_msg() {
    while (auto node = _channel.pop()) Handle(*node);
}

void PAILowStreamManager::Handle(const PAIMsgNode& node) {
    // Throws `std::bad_variant_access` for a message with other data, so whatever pushes to this
    // queue must fill in a `PAIMsgDataLow`, as the three callbacks do.
    const auto& low = std::get<PAIMsgDataLow>(node.data);
    auto byLibraryId = [this](int id) -> PAILowStream* {
        const auto found = stream_id2rtmp.find(id);
        return found == stream_id2rtmp.end() ? nullptr : found->second.get();
    };
    switch (node.type) {
        case PAIMsgType::LowStatus: {
            const auto byParam = id_intptr2rtmp.find(low.param);
            if (low.status == PA_LS_CONNECTED) {
                log_info(fmt::format("rtmp connected, stream id {}", low.id));
                if (byParam == id_intptr2rtmp.end())
                    return log_error(fmt::format("rtmp connected not found, stream id {}", low.id));
                // The library's id is stored and mapped before the app's callback runs, so a
                // `disconnect` made from that callback already has the right id.
                byParam->second->_stream_id = low.id;
                stream_id2rtmp[low.id] = byParam->second;
                pa_low_start(low.id);
                if (byParam->second->_status) byParam->second->_status(StreamStatus::Connected);
            } else if (low.status == PA_LS_DISCONNECTED) {
                log_info(fmt::format("rtmp disconnected, stream id {}", low.id));
                const auto found = stream_id2rtmp.find(low.id);
                if (found == stream_id2rtmp.end())
                    return log_error(fmt::format("rtmp disconnected not found, stream id {}", low.id));
                // Copied out first, as `erase` makes the iterator invalid. Texture messages for
                // this id that are handled later find no stream and only log an error.
                const auto stream = found->second;
                stream_id2rtmp.erase(found);
                if (stream->_status) stream->_status(StreamStatus::Disconnected);
            } else {
                log_info(fmt::format("rtmp error, stream id {}", low.id));
                if (byParam == id_intptr2rtmp.end())
                    return log_error(fmt::format("rtmp error not found, stream id {}", low.id));
                // Found by `param`, not by the library's id, so an error that comes before
                // Connected still reaches its stream.
                if (byParam->second->_status) byParam->second->_status(StreamStatus::Error);
            }
            return;
        }
        case PAIMsgType::LowTexturePointer: {
            PAILowStream* stream = byLibraryId(low.id);
            if (!stream) return log_error(fmt::format("rtmp low texture not found, stream id {}", low.id));
            // A further pointer message replaces the texture and reports Create again, but leaves
            // the frame count, so FirstRender does not repeat.
            stream->_texture =
                platform::Texture::External(static_cast<uint32_t>(low.texture.texture),
                                            {low.texture.width, low.texture.height}, platform::TextureFormat::Rgba8);
            if (stream->_textureAction) stream->_textureAction(TextureAction::Create, stream->_texture);
            return;
        }
        case PAIMsgType::LowTextureUpdate: {
            PAILowStream* stream = byLibraryId(low.id);
            if (!stream) return log_error(fmt::format("rtmp low texture poll not found, stream id {}", low.id));
            // The count goes up even without a callback. The first update after `connect` gives
            // FirstRender and then Update, later ones Update alone.
            if (++stream->_render_frames == 1 && stream->_textureAction) {
                stream->_textureAction(TextureAction::FirstRender, stream->_texture);
            }
            if (stream->_textureAction) stream->_textureAction(TextureAction::Update, stream->_texture);
            return;
        }
        default: log_error("low not found msg type");
    }
}

void PAILowStreamManager::OnStatus(int32_t id, void* param, int32_t status) {
    instance()._channel.push(
        {.type = PAIMsgType::LowStatus,
         .data = PAIMsgDataLow{.status = status, .id = id, .param = reinterpret_cast<std::uintptr_t>(param)}});
}

void PAILowStreamManager::OnTexturePointer(int32_t id, void* texture, int32_t width, int32_t height) {
    log_info(fmt::format("low texture {}x{}, stream id {}", width, height, id));
    instance()._channel.push(
        {.type = PAIMsgType::LowTexturePointer,
         .data = PAIMsgDataLow{.id = id, .texture = {reinterpret_cast<std::uintptr_t>(texture), width, height}}});
}

void PAILowStreamManager::OnTextureUpdate(int32_t id) {
    instance()._channel.push({.type = PAIMsgType::LowTextureUpdate, .data = PAIMsgDataLow{.id = id}});
}

}  // namespace RidizuZO
