// The site's client gives parsed nodes of many kinds; the app reads the few plain records made here. Their keys are
// the wire format that the app reads, underscores and letter case included.

'use strict';

const text = (value) => (value === undefined || value === null ? null : String(value.text ?? value.toString?.() ?? value));

function thumbnails(list) {
    return (Array.isArray(list) ? list : (list?.thumbnails ?? list?.image ?? []))
        .filter((picture) => picture?.url)
        .map((picture) => ({ url: picture.url, width: picture.width ?? 0, height: picture.height ?? 0 }));
}

/// The sign-in profile of an account; the app needs no more of it than the name, the picture and the channel flag.
function profile(node) {
    if (!node) return null;
    return {
        accountName: node.accountName ?? null,
        accountPhoto: { thumbnails: thumbnails(node.accountPhoto?.thumbnails) },
        hasChannel: Boolean(node.hasChannel),
    };
}

/// Whole seconds, whichever way the node gives the length.
function seconds(duration) {
    if (duration === undefined || duration === null) return null;
    if (typeof duration === 'number') return String(Math.round(duration));
    if (typeof duration.seconds === 'number') return String(Math.round(duration.seconds));
    const clock = text(duration)?.match(/^(?:(\d+):)?(\d+):(\d{2})$/);
    if (!clock) return null;
    return String((Number(clock[1] ?? 0) * 60 + Number(clock[2])) * 60 + Number(clock[3]));
}

function video(node) {
    const id = node.id ?? node.video_id ?? (node.content_type === 'VIDEO' ? node.content_id : undefined);
    if (!id) return null;
    return {
        id,
        title: text(node.title) ?? text(node.metadata?.title),
        thumbnails: thumbnails(node.thumbnails ?? node.content_image?.image),
        author: node.author?.name ?? text(node.short_byline_text) ?? null,
        published: text(node.published),
        view_count: text(node.view_count),
        short_view_count: text(node.short_view_count),
        duration: seconds(node.duration),
        is_watched: Boolean(node.is_watched),
        is_live: Boolean(node.is_live),
    };
}

function playlist(node) {
    const id = node.id ?? (node.content_type === 'PLAYLIST' ? node.content_id : undefined);
    if (!id) return null;
    return {
        image: thumbnails(node.thumbnails ?? node.content_image?.primary_thumbnail?.image),
        text: text(node.title) ?? text(node.metadata?.title),
        content_id: id,
        content_type: node.content_type ?? 'PLAYLIST',
        video_count: text(node.video_count),
    };
}

function channel(node) {
    const author = node.author ?? {};
    const id = node.id ?? author.id;
    if (!id) return null;
    return {
        channelId: id,
        authorName: author.name ?? text(node.title),
        authorThumbnails: thumbnails(author.thumbnails ?? node.thumbnails),
        channelName: text(node.subscriber_count) === null ? null : (author.url?.split('/').pop() ?? null),
        subscriberCount: text(node.subscriber_count) ?? text(node.subscribers),
    };
}

const keep = (nodes, make) => (nodes ?? []).map(make).filter(Boolean);

module.exports = {
    videos: (page) => keep(page.videos ?? page.items, video),
    playlists: (page) => keep(page.playlists ?? page.items, playlist),
    channels: (page) => keep(page.channels ?? page.items, channel),

    channelStatus: (channelPage) => ({
        has_home: Boolean(channelPage.has_home),
        has_playlists: Boolean(channelPage.has_playlists),
        has_videos: Boolean(channelPage.has_videos),
        has_podcasts: Boolean(channelPage.has_podcasts),
    }),

    accountInfo: (info) => ({
        contents: {
            contents: keep(info?.contents?.contents ?? [], (item) => ({
                account_name: { text: text(item.account_name), runs: [] },
                account_photo: thumbnails(item.account_photo),
                endpoint: { payload: { directSigninUserProfile: profile(item.endpoint?.payload?.directSigninUserProfile) } },
            })),
        },
    }),

    myChannelId: (info) => {
        const items = info?.contents?.contents ?? [];
        const endpoint = items[0]?.endpoint?.payload;
        return endpoint?.directSigninUserProfile?.channelHandle ?? info?.footers?.endpoint?.payload?.browseId ?? '';
    },

    basicInfo: (info) => {
        const formats = [...(info.streaming_data?.formats ?? []), ...(info.streaming_data?.adaptive_formats ?? [])];
        const captions = info.captions?.caption_tracks ?? [];
        return {
            playability_status: { status: info.playability_status?.status ?? 'ERROR', reason: info.playability_status?.reason ?? '' },
            format_details: [
                ...formats.map((format) => ({
                    url: format.url ?? format.signature_cipher ?? format.cipher ?? '',
                    mime_type: format.mime_type,
                    quality: format.quality,
                    qualityLabel: format.quality_label ?? null,
                    width: format.width ?? null,
                    height: format.height ?? null,
                })),
                ...captions.map((track) => ({
                    url: track.base_url,
                    mime_type: 'caption_tracks',
                    quality: track.language_code,
                    qualityLabel: text(track.name),
                })),
            ],
        };
    },
};
