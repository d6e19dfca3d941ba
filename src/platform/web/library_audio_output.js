// The web backend's sound output (--js-library): the AudioWorklet that plays the effect mix, or a ScriptProcessorNode.

mergeInto(LibraryManager.library, {
  // The output node. An AudioWorklet where the browser has one (it needs a
  // secure page: https or this machine): the worklet plays the blocks the
  // page sends it and asks for the next one while it still holds about
  // 40 ms. Elsewhere the older ScriptProcessorNode pulls the mix itself.
  // The two mix the same blocks (kvAudio.render); only who asks for them differs.
  $kvAudioOutput__deps: ['$kvAudio'],
  $kvAudioOutput: {
    workletSource: function() {
      return [
        'class KrolanOutput extends AudioWorkletProcessor {',
        '  constructor(options) {',
        '    super();',
        '    var o = options.processorOptions;',
        '    this.block = o.block; this.ahead = o.ahead;',
        '    this.blocks = []; this.at = 0; this.held = 0; this.asked = 0; this.started = false;',
        '    this.port.onmessage = (e) => {',
        '      this.blocks.push(e.data); this.held += e.data[0].length; this.asked -= 1;',
        '    };',
        '    this.ask();',
        '  }',
        '  ask() {',
        '    while (this.held + this.asked * this.block < this.ahead) {',
        '      this.asked += 1; this.port.postMessage(this.block);',
        '    }',
        '  }',
        '  process(inputs, outputs) {',
        '    var out = outputs[0], left = out[0], right = out[1] || out[0], n = left.length, f = 0;',
        '    while (f < n && this.blocks.length) {',
        '      var b = this.blocks[0], take = Math.min(n - f, b[0].length - this.at);',
        '      left.set(b[0].subarray(this.at, this.at + take), f);',
        '      right.set(b[1].subarray(this.at, this.at + take), f);',
        '      f += take; this.at += take; this.held -= take;',
        '      if (this.at === b[0].length) { this.blocks.shift(); this.at = 0; }',
        '    }',
        '    if (f < n && this.started) this.port.postMessage(-1);',
        '    if (f > 0) this.started = true;',
        '    this.ask();',
        '    return true;',
        '  }',
        '}',
        'registerProcessor("krolan-output", KrolanOutput);',
      ].join('\n');
    },

    connectScript: function() {
      var a = kvAudio;
      a.processor = a.context.createScriptProcessor(1024, 0, 2);
      a.processor.onaudioprocess = function(e) {
        var out = e.outputBuffer;
        var block = a.render(out.length);
        out.getChannelData(0).set(block[0]);
        out.getChannelData(1).set(block[1]);
      };
      a.processor.connect(a.context.destination);
      a.output = 'script';
    },

    connectOutput: function() {
      var a = kvAudio;
      var context = a.context;
      if (!context.audioWorklet || typeof AudioWorkletNode === 'undefined') {
        kvAudioOutput.connectScript();
        return;
      }
      var url = URL.createObjectURL(new Blob([kvAudioOutput.workletSource()], {type: 'text/javascript'}));
      context.audioWorklet.addModule(url).then(function() {
        URL.revokeObjectURL(url);
        if (a.context !== context) return;
        var node = new AudioWorkletNode(context, 'krolan-output', {
          numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
          processorOptions: {block: a.workletBlock, ahead: a.workletAhead}});
        node.port.onmessage = function(e) {
          if (e.data < 0) { a.underruns += 1; return; }
          var block = a.render(e.data);
          node.port.postMessage(block, [block[0].buffer, block[1].buffer]);
        };
        node.connect(context.destination);
        a.processor = node;
        a.output = 'worklet';
      }, function() {
        URL.revokeObjectURL(url);
        if (a.context === context) kvAudioOutput.connectScript();
      });
    },
  },
});
