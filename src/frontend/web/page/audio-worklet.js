// Plays the card's sound sent by the page: blocks of interleaved left/right
// floats at the context's rate arrive as messages and play in order; when
// none is waiting the output is silent (the card is silent, or late).
// Counts what it received and played, for the page's own checks.
class MarteloCard extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0; // frames of blocks[0] already played
    this.stats = { blocks: 0, frames: 0, audibleFrames: 0, playedFrames: 0 };
    this.quanta = 0;
    this.port.onmessage = (event) => {
      const block = event.data;
      let audible = 0;
      for (let i = 0; i < block.length; i += 2) {
        if (block[i] !== 0 || block[i + 1] !== 0) audible++;
      }
      this.blocks.push(block);
      this.stats.blocks++;
      this.stats.frames += block.length / 2;
      this.stats.audibleFrames += audible;
    };
  }

  process(inputs, outputs) {
    const left = outputs[0][0];
    const right = outputs[0][1] || left;
    let i = 0;
    while (i < left.length && this.blocks.length > 0) {
      const block = this.blocks[0];
      const frames = Math.min(left.length - i, block.length / 2 - this.offset);
      for (let k = 0; k < frames; k++) {
        left[i + k] = block[2 * (this.offset + k)];
        right[i + k] = block[2 * (this.offset + k) + 1];
      }
      i += frames;
      this.offset += frames;
      this.stats.playedFrames += frames;
      if (this.offset * 2 >= block.length) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    left.fill(0, i);
    if (right !== left) right.fill(0, i);
    // About every 100 ms, the counts to the page.
    if (++this.quanta % 32 === 0) this.port.postMessage(this.stats);
    return true;
  }
}

registerProcessor("martelo-card", MarteloCard);
