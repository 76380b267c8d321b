// The live provider: the site's own client, signed in with the TV device code. Every answer is made of the records
// that the app reads; a failure of the site or of the network becomes an error answer, never the end of the process.

'use strict';

const vm = require('node:vm');
const path = require('node:path');
const { Innertube, UniversalCache, Platform, ClientType } = require('youtubei.js');
const records = require('./records.js');

// Deciphering runs a script of the site's player. It runs in a context of its own, which reaches nothing of ours,
// and within a time limit.
Platform.shim.eval = (data) => vm.runInNewContext(`(function () {\n${data.output}\n})()`, {}, { timeout: 5000 });

class Failure extends Error {
    constructor(message, status = 502) {
        super(message);
        this.status = status;
    }
}

const Features = new Set(['hd', 'subtitles', 'creative_commons', '3d', 'live', 'purchased', '4k', '360', 'location', 'hdr', 'vr180']);

function unreachable(error) {
    const reason = error?.cause?.code ?? error?.code ?? error?.message ?? String(error);
    return new Failure(`YouTube cannot be reached: ${reason}`, 503);
}

class LiveProvider {
    constructor() {
        this.tube = null;
        this.starting = null;
        this.status = 'NOT_LOGGED_IN';
        this.userCode = null;
        this.verificationUrl = null;
        this.lists = new Map(); // The last page of each list, whose continuation the next page asks for.
        this.formats = new Map(); // Stream address -> format, for deciphering.
    }

    async startUp(folder, useQuest3) {
        if (this.tube) return 'Innertube initialized';
        if (!folder) throw new Failure('No user folder', 400);
        this.starting ??= this.create(folder, useQuest3).finally(() => (this.starting = null));
        try {
            await this.starting;
            return 'Innertube initialized';
        } catch (error) {
            return `Innertube not initialized: ${unreachable(error).message}`;
        }
    }

    async create(folder, useQuest3) {
        this.useQuest3 = useQuest3;
        const cache = new UniversalCache(true, path.join(folder, 'cache'));
        const tube = await Innertube.create({ cache, client_type: ClientType.TV, generate_session_locally: true });
        tube.session.on('auth-pending', (data) => {
            this.userCode = data.user_code;
            this.verificationUrl = data.verification_url;
            this.status = 'LOGGING_IN';
        });
        tube.session.on('auth', () => {
            this.status = 'LOGGED_SUCCESS';
            this.userCode = this.verificationUrl = null;
        });
        tube.session.on('update-credentials', () => tube.session.oauth.cacheCredentials?.());
        tube.session.on('auth-error', (error) => {
            console.log('sign-in failed:', error?.message ?? error);
            this.status = 'NOT_LOGGED_IN';
        });
        this.tube = tube;
        if (await cache.get('youtubei_oauth_credentials').catch(() => undefined)) this.signIn();
    }

    ready() {
        if (!this.tube) throw new Failure('Innertube is not initialized', 503);
        return this.tube;
    }

    async loginStatus() {
        return { userCode: this.userCode, verificationUrl: this.verificationUrl, loginStatus: this.status };
    }

    async signIn() {
        const tube = this.ready();
        if (this.status !== 'NOT_LOGGED_IN') return 'OK';
        this.status = 'LOGGING_IN';
        tube.session.signIn().catch((error) => {
            console.log('sign-in failed:', error?.message ?? error);
            this.status = 'NOT_LOGGED_IN';
        });
        return 'OK';
    }

    async signOut() {
        const tube = this.ready();
        this.status = 'NOT_LOGGED_IN';
        this.userCode = this.verificationUrl = null;
        this.lists.clear();
        await tube.session.signOut().catch((error) => console.log('sign-out failed:', error?.message ?? error));
        return 'OK';
    }

    async call(work) {
        const tube = this.ready();
        try {
            return await work(tube);
        } catch (error) {
            if (error instanceof Failure) throw error;
            if (error?.name === 'TypeError' && /fetch/i.test(error.message)) throw unreachable(error);
            throw new Failure(error?.message ?? String(error));
        }
    }

    async accountInfo() {
        return this.call(async (tube) => records.accountInfo(await tube.account.getInfo()));
    }

    async myChannel() {
        return this.call(async (tube) => records.myChannelId(await tube.account.getInfo()));
    }

    async channelStatus(id) {
        return this.call(async (tube) => records.channelStatus(await tube.getChannel(id)));
    }

    /// The first page of a list, or the next one after the page that the same command last gave.
    async list(command, query, isNext) {
        const key = `${command}?${query.get('id') ?? ''}`;
        return this.call(async (tube) => {
            let page;
            if (isNext) {
                const last = this.lists.get(key);
                if (!last?.has_continuation) return [];
                page = await last.getContinuation();
            } else {
                page = await this.first(tube, command, query);
            }
            this.lists.set(key, page);
            return command === 'getPlaylists' || command === 'getChannelPlaylists' || command === 'getChannelPodcasts'
                ? records.playlists(page)
                : command === 'getChannels'
                  ? records.channels(page)
                  : records.videos(page);
        });
    }

    async first(tube, command, query) {
        const id = query.get('id') ?? '';
        switch (command) {
            case 'getHomeFeeds': return tube.getHomeFeed();
            case 'getPlaylist': return tube.getPlaylist(id);
            case 'getSubscriptions': return tube.getSubscriptionsFeed();
            case 'getChannels': return tube.getChannelsFeed();
            case 'getHistory': return tube.getHistory();
            case 'getLikedVideos': return tube.getPlaylist('LL');
            case 'getWatchLater': return tube.getPlaylist('WL');
            case 'getPlaylists': return tube.getPlaylists();
            case 'getChannelHome': return (await tube.getChannel(id)).getHome();
            case 'getChannelVideos': return (await tube.getChannel(id)).getVideos();
            case 'getChannelPlaylists': return (await tube.getChannel(id)).getPlaylists();
            case 'getChannelPodcasts': return (await tube.getChannel(id)).getPodcasts();
            case 'searchYouTube': return tube.search(query.get('query') ?? '', searchFilters(query));
            default: throw new Failure(`Unknown list ${command}`, 404);
        }
    }

    async basicInfo(id, client) {
        return this.call(async (tube) => {
            const info = await tube.getBasicInfo(id, { client: client.startsWith('ANDROID_VR') ? 'TV' : undefined });
            const reply = records.basicInfo(info);
            for (const format of [...(info.streaming_data?.formats ?? []), ...(info.streaming_data?.adaptive_formats ?? [])]) {
                const address = format.url ?? format.signature_cipher ?? format.cipher;
                if (address) this.formats.set(address, format);
            }
            return reply;
        });
    }

    async decipher(url) {
        return this.call(async (tube) => {
            const format = this.formats.get(url);
            if (!format) return url;
            return format.decipher(tube.session.player);
        });
    }
}

function searchFilters(query) {
    const features = (query.get('features') ?? '').split(',').filter((name) => Features.has(name));
    const filters = {
        upload_date: query.get('upload_date') ?? 'all',
        type: query.get('type') ?? 'all',
        duration: query.get('duration') ?? 'all',
        sort_by: query.get('sort_by') ?? 'relevance',
    };
    if (features.length) filters.features = features;
    return filters;
}

module.exports = { LiveProvider };
