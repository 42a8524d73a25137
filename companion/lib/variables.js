// The program's state as Companion variables, for button texts: $(lectavo:speed), $(lectavo:left)…
'use strict'

function variableDefinitions() {
	return [
		{ variableId: 'speed', name: 'Speed (−53 to 53)' },
		{ variableId: 'scrolling', name: 'Scrolling (yes or no)' },
		{ variableId: 'left', name: 'Time left (m:ss)' },
		{ variableId: 'wpm', name: 'Words per minute' },
		{ variableId: 'mirrored', name: 'Mirrored (yes or no)' },
		{ variableId: 'paragraph', name: 'Paragraph at the reading height (from 1)' },
		{ variableId: 'story', name: 'Story at the reading height (its marker\'s name)' },
		{ variableId: 'story_left', name: 'Read time of the story at the reading height (m:ss)' },
	]
}

// 412.25 -> "6:52"; nothing to show at speed 0, where a run never ends.
function minutesAndSeconds(seconds) {
	if (typeof seconds !== 'number' || !Number.isFinite(seconds) || seconds < 0) return '--:--'
	const whole = Math.round(seconds)
	const m = Math.floor(whole / 60)
	const s = whole % 60
	return `${m}:${String(s).padStart(2, '0')}`
}

// The story at the reading height, or null above the first marker or without markers.
function currentStory(state) {
	if (!state || typeof state.marker !== 'number' || !Array.isArray(state.markers)) return null
	return state.markers[state.marker] || null
}

function variableValues(state) {
	if (!state) return {}
	const yesNo = (b) => (b ? 'yes' : 'no')
	return {
		speed: state.speed,
		scrolling: yesNo(state.scrolling),
		left: minutesAndSeconds(state.left),
		wpm: typeof state.wpm === 'number' ? String(Math.round(state.wpm)) : '--',
		mirrored: yesNo(state.mirrored),
		paragraph: typeof state.paragraph === 'number' ? state.paragraph + 1 : '',
		story: currentStory(state) ? currentStory(state).name : '',
		story_left: currentStory(state) ? minutesAndSeconds(currentStory(state).seconds) : '--:--',
	}
}

module.exports = { variableDefinitions, variableValues, minutesAndSeconds, currentStory }
