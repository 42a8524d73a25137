// The Bitfocus Companion module for Lectavo: buttons that steer the prompt through the program's
// WebSocket remote, coloured and labelled from its state.
'use strict'

const { InstanceBase, InstanceStatus, runEntrypoint } = require('@companion-module/base')
const { LectavoClient } = require('./lib/client')
const { actionDefinitions } = require('./lib/actions')
const { feedbackDefinitions } = require('./lib/feedbacks')
const { presetDefinitions } = require('./lib/presets')
const { variableDefinitions, variableValues } = require('./lib/variables')

const statusOf = {
	connected: InstanceStatus.Ok,
	connecting: InstanceStatus.Connecting,
	disconnected: InstanceStatus.Disconnected,
}

class LectavoInstance extends InstanceBase {
	async init(config) {
		this.client = null
		this.setActionDefinitions(
			actionDefinitions(
				(action, parameters) => this.client.act(action, parameters),
				(level, text) => this.log(level, text),
			),
		)
		this.setFeedbackDefinitions(feedbackDefinitions(() => (this.client ? this.client.state : null)))
		this.setPresetDefinitions(presetDefinitions())
		this.setVariableDefinitions(variableDefinitions())
		await this.configUpdated(config)
	}

	async configUpdated(config) {
		if (this.client) this.client.close()
		this.config = config
		if (!config.token) {
			this.updateStatus(InstanceStatus.BadConfig, 'The pairing code is missing (Prompt > Remote Control… > Show Code)')
			return
		}
		this.client = new LectavoClient({ host: config.host, port: Number(config.port), token: config.token })
		this.client.on('status', (status) => this.updateStatus(statusOf[status]))
		this.client.on('state', (state) => {
			this.setVariableValues(variableValues(state))
			this.checkFeedbacks('scrolling', 'mirrored', 'shown', 'speed', 'time_left', 'story')
		})
		this.client.connect()
	}

	async destroy() {
		if (this.client) this.client.close()
		this.client = null
	}

	getConfigFields() {
		return [
			{ type: 'textinput', id: 'host', label: 'Address of the computer running Lectavo', width: 8, default: '127.0.0.1' },
			{ type: 'number', id: 'port', label: 'Port', width: 4, min: 1, max: 65535, default: 7420 },
			{ type: 'textinput', id: 'token', label: 'Pairing code (Show Code in Remote Control)', width: 12, default: '' },
		]
	}
}

runEntrypoint(LectavoInstance, [])
