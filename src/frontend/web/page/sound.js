// The card's sound through Web Audio: blocks of the card's mix, resampled
// by the module to the context's rate, posted to the audio worklet
// (audio-worklet.js) AUDIO_LEAD_S ahead of what it plays.
//
// A context that has played only silence for SUSPEND_AFTER_MS is suspended
// (a running one keeps the browser's audio thread busy whatever it plays)
// and resumed as soon as the card sounds: looked at when the game has
// answered a key, which starts most sounds, and every SUSPENDED_LOOK_MS.
import { say } from "./notes.js";

const AUDIO_LEAD_S = 0.06;
const PUMP_MS = 20;
const SUSPEND_AFTER_MS = 2000;
const SUSPENDED_LOOK_MS = 250;

export class Sound {
  constructor(module) {
    this.module = module;
    this.ctx = null;
    this.starting = false;
    this.stats = { blocks: 0, frames: 0, audibleFrames: 0, playedFrames: 0 };
  }

  // Browsers let a page start its sound only after a key or a click.
  async start() {
    if (this.starting) return;
    this.starting = true;
    say("sound", "");
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass || typeof AudioWorkletNode !== "function") {
      say("sound", "This browser has no audio worklets: the game plays without sound.", "warning");
      return;
    }
    try {
      const ctx = new AudioContextClass({ latencyHint: "interactive" });
      await ctx.audioWorklet.addModule("audio-worklet.js");
      this.node = new AudioWorkletNode(ctx, "martelo-card", { numberOfInputs: 0, outputChannelCount: [2] });
      this.node.port.onmessage = (e) => Object.assign(this.stats, e.data);
      this.node.connect(ctx.destination);
      if (ctx.state !== "running") await ctx.resume();
      this.start_s = ctx.currentTime;
      this.sent = 0; // frames, from start_s
      this.silentMs = 0;
      this.resuming = false;
      this.timer = 0;
      this.ctx = ctx;
      this.pump();
    } catch (e) {
      say("sound", "The sound could not start (" + e.message + "): the game plays without it.", "warning");
    }
  }

  running() {
    return this.ctx !== null;
  }

  // The game has answered a key: its sound goes out now, not at the next pump.
  afterKey() {
    if (!this.ctx) return;
    if (this.ctx.state === "running") {
      this.pump();
    } else {
      this.resumeIfAudible();
    }
  }

  pump() {
    clearTimeout(this.timer);
    const suspended = this.ctx.state === "suspended";
    if (suspended) {
      this.resumeIfAudible();
    } else {
      this.send();
    }
    this.timer = setTimeout(() => this.pump(), suspended ? SUSPENDED_LOOK_MS : PUMP_MS);
  }

  resumeIfAudible() {
    if (this.ctx.state !== "suspended" || this.resuming || !this.module._martelo_audible()) return;
    this.resuming = true;
    this.silentMs = 0;
    this.ctx.resume().finally(() => {
      this.resuming = false;
      this.pump();
    });
  }

  send() {
    const rate = this.ctx.sampleRate;
    const due = Math.floor((this.ctx.currentTime - this.start_s + AUDIO_LEAD_S) * rate);
    let frames = due - this.sent;
    if (frames <= 0) return;
    // After the tab slept (timers held back), start again from now.
    const most = Math.ceil(rate * (AUDIO_LEAD_S + (4 * PUMP_MS) / 1000));
    if (frames > most) {
      this.sent += frames - most;
      frames = most;
    }
    this.sent += frames;
    const pointer = this.module._martelo_audio(frames, rate);
    if (pointer === 0) { // the card is silent: the worklet plays silence
      this.silentMs += PUMP_MS;
      if (this.silentMs >= SUSPEND_AFTER_MS) this.ctx.suspend();
      return;
    }
    this.silentMs = 0;
    const block = new Float32Array(this.module.HEAPF32.buffer, pointer, frames * 2).slice();
    this.node.port.postMessage(block, [block.buffer]);
  }
}
