// A replay of the session: with `?record` in the page address the core writes the session as a
// scene script from the start, and a "Save a replay" button offers it as a download, for
// `tobira script FILE` or `scripts/web-script FILE` to replay.

export function wantsReplay(params) {
  return params.has("record");
}

// Right after the core started, before the first scene loads. False when the core refused.
export function startReplay(core) {
  return core.m._tobira_record_start() === 0;
}

// The script so far, closed by expectations of the state now.
export function replayText(core) {
  const p = core.m._tobira_record_text();
  return p ? core.m.UTF8ToString(p) : "";
}

export function addReplayButton(core, stage) {
  const button = document.createElement("button");
  button.type = "button";
  button.id = "save-replay";
  button.textContent = "Save a replay";
  Object.assign(button.style, {
    position: "fixed", top: "env(safe-area-inset-top, 0)", right: "0", zIndex: "10", minHeight: "44px",
    padding: "0 16px", font: "16px sans-serif", color: "#fff", background: "rgba(0, 0, 0, 0.55)",
    border: "none", borderBottomLeftRadius: "8px",
  });
  button.addEventListener("click", () => {
    const blob = new Blob([replayText(core)], { type: "text/plain" });
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = "tobira-replay.tscript";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  });
  (stage || document.body).appendChild(button);
  return button;
}
